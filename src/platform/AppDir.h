#pragma once
// The folder of the running program, where Device/, Protocol/, PreSetDText/ and PreSetReg/ lie.
#include <string>

// The program's folder with a trailing '/'. Set once at start-up; tests may set it.
const std::string& AppDir();
void SetAppDir(const std::string& dir);
