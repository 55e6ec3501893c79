/*
 * The constructor fills the widgets from the settings it is given, and GetSettings reads the same
 * widgets into a new struct, so the caller's settings are not written to. Ok and Cancel just end
 * the dialog as accepted or rejected. GetSettings returns what the widgets hold after either, so
 * the caller must look at the dialog's result before using it.
 */
#include "tree_window/menus/CollisionDialog.h"

#include "tree_window/FormRows.h"

#include <QDialogButtonBox>
#include <QGroupBox>

namespace
{
constexpr SNumberRange c_sCount = {.m_dMax = 10000.0};
// The rows that use this say percentage, but the value is a fraction: 0.25 is a quarter. Two
// decimals are needed because a spin box rounds to its decimals, and one decimal could not hold a
// step of 0.05.
constexpr SNumberRange c_sShare = {.m_dMax = 1.0, .m_dStep = 0.05, .m_nDecimals = 2};

// While a checkable group is unchecked, Qt disables the widgets in it, so the title's check box
// switches the whole group on or off.
QGroupBox* CreateGroup(const QString& strTitle, bool bChecked)
{
    // Created without a parent; the dialog's layout gives it one when it is added.
    auto* pwGroup = new QGroupBox(strTitle);
    pwGroup->setCheckable(true);
    pwGroup->setChecked(bChecked);
    return pwGroup;
}
} // namespace

CCollisionDialog::CCollisionDialog(const SCollisionDialogSettings& settings, QWidget* pwParent)
    : QDialog(pwParent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_pwClear(new QCheckBox(tr("Clear existing primitives"))),
      m_pwCapsules(CreateGroup(tr("Spine capsules"), settings.m_bCapsules)),
      m_pwSpheres(CreateGroup(tr("Spheres"), settings.m_bSpheres))
{
    setObjectName("CollisionObjectDialog");
    setWindowTitle(tr("Generate Collision Primitives"));
    m_pwClear->setChecked(settings.m_bClearExisting);

    QFormLayout& capsules = CreateForm(*m_pwCapsules);
    m_pwNumCapsules = AddNumberRow(capsules, tr("Number"), c_sCount, settings.m_nBranchCapsules);
    m_pwCapsulePercentage =
        AddNumberRow(capsules, tr("Encompass percentage"), c_sShare, settings.m_fEncompassPercentage);

    QFormLayout& spheres = CreateForm(*m_pwSpheres);
    m_pwLeaves = AddCheckRow(spheres, tr("Leaves"), settings.m_bSphereLeaves);
    m_pwForces = AddCheckRow(spheres, tr("Mesh forces"), settings.m_bSphereForces);
    m_pwZones = AddCheckRow(spheres, tr("Zones"), settings.m_bSphereZones);
    m_pwNumSpheres = AddNumberRow(spheres, tr("Number"), c_sCount, settings.m_nLeafSpheres);
    m_pwSpherePercentage =
        AddNumberRow(spheres, tr("Encompass percentage"), c_sShare, settings.m_fLeafEncompassPercentage);

    auto* pwButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pwButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pwButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setSpacing(6);
    pLayout->setContentsMargins(6, 6, 6, 6);
    pLayout->addWidget(m_pwClear, 0, Qt::AlignHCenter);
    pLayout->addWidget(m_pwCapsules);
    pLayout->addWidget(m_pwSpheres);
    pLayout->addStretch();
    pLayout->addWidget(pwButtons);
    resize(317, 262);
}

SCollisionDialogSettings CCollisionDialog::GetSettings() const
{
    // The numbers of an unchecked group are returned too, so m_bCapsules and m_bSpheres must be
    // tested before they are used. The designated initializers must keep the order in which the
    // struct declares its members.
    return {.m_bClearExisting = m_pwClear->isChecked(),
            .m_bCapsules = m_pwCapsules->isChecked(),
            .m_nBranchCapsules = int32_t(m_pwNumCapsules->value()),
            .m_fEncompassPercentage = float(m_pwCapsulePercentage->value()),
            .m_bSpheres = m_pwSpheres->isChecked(),
            .m_bSphereLeaves = m_pwLeaves->isChecked(),
            .m_bSphereForces = m_pwForces->isChecked(),
            .m_bSphereZones = m_pwZones->isChecked(),
            .m_nLeafSpheres = int32_t(m_pwNumSpheres->value()),
            .m_fLeafEncompassPercentage = float(m_pwSpherePercentage->value())};
}
