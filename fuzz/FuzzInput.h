// What the fuzz targets share. Most readers take a path, so each input goes to a file of this process's own, and the
// messages of a console application without output stand in for the user's.
#pragma once

#include "framework/app/ConsoleApp.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

inline std::string WriteFuzzInput(const uint8_t* pData, size_t uiSize, const std::string& strExtension)
{
    static const std::filesystem::path s_base =
        std::filesystem::temp_directory_path() / ("quercoria-fuzz-" + std::to_string(getpid()));
    const std::string strPath = s_base.string() + "." + strExtension;
    std::ofstream(strPath, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(pData), uiSize);
    return strPath;
}

class CSilentApp : public CConsoleApp
{
protected:
    void Write(const std::string&) override {}
};
