// The application of runs without a window: messages go to standard error and no question is asked.
#pragma once

#include "framework/app/RylSysApp.h"

#include <mutex>
#include <string>

class CConsoleApp : public RylSysApp
{
public:
    explicit CConsoleApp(bool bRegister = true);

    // A fatal message ends the program with exit code 1.
    void Print(const std::string& strTagged) override;

    // Text placed after the tag of each warning, error, alert and fatal error, such as the job that they are about;
    // empty for none.
    void SetContext(std::string strContext);

    // Alerts count as errors.
    int GetErrorCount() const;
    int GetWarningCount() const;

protected:
    // Receives each message with its tags applied, one caller at a time.
    virtual void Write(const std::string& strText);

private:
    void AppendText(std::string& strOutput, std::string_view strText);
    std::string_view ApplyTag(EMessageTag eTag);

    mutable std::mutex m_mutex;
    std::string m_strContext;
    int m_nErrors = 0;
    int m_nWarnings = 0;
    int m_nIndent = 0;
    bool m_bAtLineStart = true;
};
