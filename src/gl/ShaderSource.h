// Reading and compiling shader source files.
#pragma once

#include <string>

enum class EShaderStage
{
    Vertex,
    Fragment
};

// Appends the file to strSource with its #include lines expanded. Included files, at any depth, are looked for in the
// folder of this one.
bool ReadShaderSource(const std::string& strPath, std::string& strSource, std::string& strError);

// Compiles the prefix followed by the expanded file. Returns the shader object, or 0 with the reason in strError.
unsigned int CreateShaderObject(const std::string& strPath, EShaderStage eStage, const std::string& strPrefix,
                                std::string& strError);
