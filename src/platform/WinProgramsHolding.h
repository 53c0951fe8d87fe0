#pragma once
// Windows only: who holds a file open.
#include <string>
#include <vector>

namespace iex::win {

// The programs that hold any of `files` open, as "Name (pid N)" joined by
// ", " (from the Restart Manager); "" when none is known.
std::string ProgramsHolding(const std::vector<std::wstring>& files);

}  // namespace iex::win
