#pragma once
// Windows only: who may reach into this process.

namespace iex::win {

// From here on, for the process's life: the user's other programs and the
// system may wait for the process and its threads, see them and end the
// process, but not read or write its memory, attach a debugger, or suspend
// a thread and change its registers. Threads started later are closed too.
void CloseProcessToOtherPrograms() noexcept;

}  // namespace iex::win
