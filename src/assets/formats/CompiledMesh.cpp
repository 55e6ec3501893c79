/*
 * Loads a compiled model once the file is known to exist, to fit the read budget and to start with
 * the expected tag. A failed check returns null, with a reason in strDetail where there is one to
 * give.
 */
#include "assets/formats/CompiledMesh.h"

#include "core/Core.h"
#include "core/ErrorHandler.h"
#include "framework/app/Memory.h"
#include "framework/files/Files.h"
#include "framework/text/Format.h"

#include <filesystem>
#include <fstream>

std::shared_ptr<const Quercoria::CCore> ReadCompiledModel(const std::string& strPath, std::string& strDetail)
{
    constexpr std::string_view c_strTag = "QLW 07.0.0";

    // Only a plain file, as for the other meshes, and one that the read budget holds: it is read into memory whole.
    if (!FileExists(strPath))
        return nullptr;
    // If the size cannot be determined, file_size returns the largest uintmax_t, so such a file is
    // refused here too.
    if (std::error_code error; std::filesystem::file_size(strPath, error) > uintmax_t(GetReadBudgetBytes()))
    {
        strDetail = " [larger than a file that may be read]";
        return nullptr;
    }
    std::ifstream file(strPath, std::ios::binary);
    if (!file)
        return nullptr;
    std::string strHeader(c_strTag.size(), '\0');
    if (!file.read(strHeader.data(), std::ssize(strHeader)))
    {
        strDetail = " [not recognized as an .qlw file]";
        return nullptr;
    }
    // The whole tag has to match, version digits included.
    if (strHeader != c_strTag)
    {
        strDetail = FormatString(" [qlw header '%s' does not match '%s']", strHeader.c_str(), c_strTag);
        return nullptr;
    }

    auto pModel = std::make_shared<Quercoria::CCore>();
    // LoadTree is given the path and not the stream above, which served for the header alone.
    if (pModel->LoadTree(strPath.c_str()))
        return pModel;
    if (const char* pszReason = Quercoria::PopErrorMessage())
        strDetail = FormatString(" [%s]", pszReason);
    return nullptr;
}
