/*
 * Sends the wind settings of one fan to another, by file and by clipboard, and checks what
 * arrives, what the receiver keeps and what happens when a file cannot be read or written. The
 * fixture gives the two fans different settings, so a value shows which side it came from. Results
 * are judged by the wind state behind the fan as well as by its properties, since an import has to
 * reach both.
 */
#include "framework/properties/SplineProperty.h"
#include "framework/xml/RylXMLInterface.h"
#include "support/framework/TempFolder.h"
#include "support/model/WindFixture.h"

namespace
{
// Holds a second model as the source of the settings. The model, fan and wind state of the base
// class are the receiving side.
class FanData : public CWindTest
{
protected:
    FanData()
    {
        SWindWizardAnswers sAnswers;
        sAnswers.m_ePlant = EPlantKind::Palm;
        m_other.GetFan()->ApplyWindWizard(sAnswers);
        // The two fans differ in strength (0.8 against 0.3) and in angle (40 against 270), the
        // values that an import has to leave alone.
        SetProperty(m_other.GetFan(), "Settings:Strength", 0.8);
        SetProperty(m_other.GetFan(), "Transform:Rotation:Angle", 40);

        Set("Settings:Strength", 0.3);
        Set("Transform:Rotation:Angle", 270);
        // Setting the properties may have left undo records, and the tests count only those of the
        // import.
        m_app.m_vUndoRecords.clear();
    }

    // Everything that the wind state was told of the settings.
    static std::string Describe(const CTreeModel& model)
    {
        // Copies just the parameters and the effect options into a fresh state, so the text does
        // not vary with anything else that the model's own state holds.
        CWindState state;
        state.SetParams(model.GetWindState().GetParams());
        state.m_abEffectOptions = model.GetWindState().m_abEffectOptions;
        RylXMLInterface xml;
        xml.NewDocument("Root");
        state.WriteXml(xml);
        return xml.SaveToString();
    }

    // Compares the parameters as a flat row of floats, so a new member of SWindParams is covered
    // without a change here. The bit_cast compiles only while the struct is trivially copyable and
    // its size is a whole number of floats.
    void ExpectSettingsOfOther() const
    {
        using Floats = std::array<float, sizeof(SWindParams) / sizeof(float)>;
        SWindParams sExpected = m_other.GetWindState().GetParams();
        // The height belongs to the receiver's own tree and is not carried over, so it is taken
        // out of the comparison.
        sExpected.Global.Height = m_state.GetParams().Global.Height;
        const auto afExpected = std::bit_cast<Floats>(sExpected);
        const auto afActual = std::bit_cast<Floats>(m_state.GetParams());
        for (size_t i = 0; i < afActual.size(); ++i)
            EXPECT_NEAR(afActual[i], afExpected[i], 1e-3f) << "float " << i;
        EXPECT_EQ(m_state.m_abEffectOptions, m_other.GetWindState().m_abEffectOptions);
        EXPECT_EQ(Get("Transform:Rotation:Angle"), 270.0f);
        EXPECT_FALSE(m_fan.IsEnabled());
    }

    CTestModel m_other;
    CTempFolder m_folder;
};

TEST_F(FanData, AFileCarriesEverythingButSwitchStrengthAndDirection)
{
    // The import dialog answers with the owner's file name, so the button below reads the file
    // exported here.
    m_owner.m_strFileName = m_folder.Path("palm.qkv");
    ASSERT_TRUE(m_other.GetFan()->ExportWindData(m_owner.m_strFileName));
    EXPECT_NE(m_folder.Read("palm.qkv").find("<QuercoriaWind_v6>\n\t<Fan>"), std::string::npos);

    Press("Wind Commands:Import...");
    ExpectSettingsOfOther();
    EXPECT_EQ(Get("Settings:Strength"), 0.3f);
    // However many values an import changes, a single undo step takes it back.
    ASSERT_EQ(m_app.m_vUndoRecords.size(), 1u);
    EXPECT_EQ(m_app.m_vUndoRecords[0].m_strLabel, "wind parameter import");
}

TEST_F(FanData, EveryStoredValueSurvivesAnExportAndAnImport)
{
    // Values that the wind state never sees travel too, as do the switch boxes of the curves.
    CFan& other = *m_other.GetFan();
    SetProperty(&other, "Leaf Motion:Group", 2);
    SetProperty(&other, "Rolling:Noise:Rendering", 2);
    SetProperty(&other, "Rolling:Noise:Render height", 3.5);
    SetProperty(&other, "Global Motion:Enabled", 0);
    // The cast is valid only because this path names a curve.
    static_cast<CSplineProperty*>(other.FindProperty("Branch Motion:Level 2:Whip"))->SetEnabledValue(true);
    other.RefreshIfDirty();
    // An import keeps these three.
    Set("Settings:Strength", 0.8);
    Set("Transform:Rotation:Angle", 40);

    // The GUID belongs to the fan and not to its settings. The text from its tag up to the end of
    // the line is cut out, so exports of two fans can be compared; a text without the tag is
    // returned whole.
    const auto ExportWithoutIdentity = [&](CFan& fan, const std::string& strName) {
        EXPECT_TRUE(fan.ExportWindData(m_folder.Path(strName)));
        std::string strText = m_folder.Read(strName);
        const size_t uiGuid = strText.find("<GUID>");
        return uiGuid == std::string::npos ? strText : strText.erase(uiGuid, strText.find('\n', uiGuid) - uiGuid);
    };
    const std::string strExported = ExportWithoutIdentity(other, "other.qkv");
    ASSERT_TRUE(m_fan.ImportWindData(m_folder.Path("other.qkv")));
    EXPECT_EQ(ExportWithoutIdentity(m_fan, "again.qkv"), strExported);
    // Two exports that both left the value out would be equal as well, so it is looked for by
    // name.
    EXPECT_NE(strExported.find("Leaf Motion:Group"), std::string::npos);
}

TEST_F(FanData, TheClipboardAlsoCarriesTheStrengthAndCanBePastedAgain)
{
    m_other.GetFan()->CopyWindSettings();
    EXPECT_TRUE(CFan::HasCopiedWindSettings());
    // The reset between the two rounds makes the second paste do real work, which shows that
    // pasting does not use up the clipboard. The receiver's angle of 270 is expected after the
    // reset too.
    for (int i = 0; i < 2; ++i)
    {
        m_fan.ResetToDefaults();
        Press("Wind Commands:Paste");
        ExpectSettingsOfOther();
        EXPECT_EQ(Get("Settings:Strength"), 0.8f);
    }
}

TEST_F(FanData, GlobalMotionIsAsStoredOrElseAsTheStyleHasIt)
{
    SetProperty(m_other.GetFan(), "Global Motion:Enabled", 0);
    ASSERT_TRUE(m_other.GetFan()->ExportWindData(m_folder.Path("still.qkv")));
    ASSERT_TRUE(m_fan.ImportWindData(m_folder.Path("still.qkv")));
    EXPECT_FALSE(m_state.m_abEffectOptions[WIND_GLOBAL_WIND]);
    ExpectSettingsOfOther();

    for (const EWindStyle eStyle : {EWindStyle::Fast, EWindStyle::NoWind, EWindStyle::NoWind})
    {
        // This file stores a style but no switch for the global motion, so the style has to
        // decide. It also has an unknown element before the properties, which must be passed over.
        // Importing NoWind twice covers a style that does not change.
        ASSERT_TRUE(m_fan.ImportWindData(m_folder.Write(
            "style.qkv", "<QuercoriaWind_v6><Fan><Extra/><Properties><Property><Name>Presets:Style</Name><Value>" +
                             std::to_string(static_cast<int>(eStyle)) +
                             "</Value></Property></Properties></Fan></QuercoriaWind_v6>")));
        EXPECT_EQ(m_state.m_abEffectOptions[WIND_GLOBAL_WIND], eStyle != EWindStyle::NoWind);
    }
}

TEST_F(FanData, AWrongOrBrokenFileAlertsAndChangesNothing)
{
    m_other.GetFan()->ExportWindData(m_folder.Path("whole.qkv"));
    const std::string strBefore = Describe(m_model);
    // In order: no file, an empty one, one cut off in the middle, the right root without a fan,
    // and well-formed XML with a foreign root.
    for (const std::string& strPath :
         {m_folder.Path("missing.qkv"), m_folder.Write("empty.qkv", ""),
          m_folder.Write("cut.qkv", m_folder.Read("whole.qkv").substr(0, 5000)),
          m_folder.Write("bare.qkv", "<QuercoriaWind_v6/>"),
          m_folder.Write("generator.qkv", "<Generator Type=\"Stick\"><Properties/></Generator>")})
    {
        // Cleared for each file, so an alert from the one before cannot count for this one.
        m_app.m_vMessages.clear();
        EXPECT_FALSE(m_fan.ImportWindData(strPath)) << strPath;
        ASSERT_FALSE(m_app.m_vMessages.empty());
        EXPECT_TRUE(m_app.m_vMessages.back().starts_with("<alert>"));
    }
    Press("Wind Commands:Import..."); // and cancel the dialog

    EXPECT_EQ(Describe(m_model), strBefore);
    EXPECT_EQ(m_model.m_vGenerators.size(), 1u);
    EXPECT_TRUE(m_app.m_vUndoRecords.empty());
}

TEST_F(FanData, AFailedExportAlerts)
{
    // The folder does not exist, so the file cannot be created.
    m_owner.m_strFileName = m_folder.Path("no such folder/wind.qkv");
    Press("Wind Commands:Export...");
    ASSERT_FALSE(m_app.m_vMessages.empty());
    EXPECT_TRUE(m_app.m_vMessages.back().starts_with("<alert>"));
}
} // namespace
