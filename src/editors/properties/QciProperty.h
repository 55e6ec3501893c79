// A sheet entry that shows one property of every selected object; the first gives the value that is seen. By itself it
// is a plain label, a nested group, or one instance of a list with its delete button. The editing rows derive from it.
#pragma once

#include "editors/properties/ScrollableToolboxItem.h"
#include "editors/properties/SelectionEdit.h"

#include <algorithm>

class CQciProperty : public CScrollableToolboxItem
{
public:
    using CScrollableToolboxItem::CScrollableToolboxItem;

    void SetProperties(const std::vector<RylProperty*>& vProperties);
    const PropertyHandles& GetProperties() const { return m_vProperties; }
    // The first that still exists.
    RylProperty* GetProperty() const override;

    void Release() override;
    void CreateWidgets(int nDepth, bool bRefresh) final;
    void Paint(QPainter& painter, int nDepth) const override;
    void CopyValues(std::vector<SPropertySnapshot>& vSnapshots) const override;

protected:
    // What an editing row does when it is in view: take its widgets once, show the values when they may have changed,
    // and place the widgets on every pass.
    virtual void TakeEditors(const RylProperty& /*first*/) {}
    virtual void LoadValues(const std::vector<RylProperty*>& /*vProperties*/) {}
    virtual void PlaceEditors(const RylProperty& /*first*/) {}
    // False when the editors make way for the entry's children.
    virtual bool HasEditors() const { return !IsGroup(); }
    bool AreEditorsTaken() const { return m_bEditorsTaken; }

    // The span between the labels and the column of the curve buttons.
    int GetValueLeft() const;
    int GetValueRight() const;
    // A part of the row, that many pixels inside its top and bottom.
    QRect Span(int nLeft, int nRight, int nInset = 1) const;
    QRect GetValueSpan() const { return Span(GetValueLeft(), GetValueRight()); }
    static void Place(QWidget* pWidget, const QRect& rect, bool bEnabled, bool bShown = true);
    bool IsEditable(const RylProperty& property) const { return property.IsEnabled() && !GetToolbox().ShowsVariance(); }

    // A button that stands in for the label; the row connects it.
    QPushButton* TakeNameButton(const QString& strObjectName);

    // Applying a style sheet is slow, even the one a widget has already.
    static void Restyle(QWidget* pWidget, const QString& strStyleSheet);
    template <typename TRead>
    static bool IsMixed(const std::vector<RylProperty*>& vProperties, TRead read)
    {
        const auto first = read(*vProperties.front());
        return std::ranges::any_of(vProperties, [&](const RylProperty* pOther) { return read(*pOther) != first; });
    }

    void PaintFrame(QPainter& painter, int nDepth) const;

private:
    bool IsItemEnabled() const;
    bool IsInstanceGroup() const;
    void UpdateEditors();
    void PlaceDeleteButton();
    void PressedMultipropDelete();
    void PaintLabel(QPainter& painter) const;
    QColor GetLabelColor() const;

    PropertyHandles m_vProperties;
    QPushButton* m_pwDelete = nullptr;
    QPushButton* m_pwName = nullptr;
    bool m_bEditorsTaken = false;
    bool m_bRefreshPending = true; // rows out of view load their values when they come back
};
