#pragma once

namespace iex::win {

// The window's program (invoice-export.exe) was given words: a console does
// not wait for a windowed program, so it runs none of them and says that
// invoice-export.com runs the command line: on the console or file its
// output goes to, else in a message box where a person sees one. Returns
// the exit status (2, a usage error).
int SendToTheConsoleTwin();

}  // namespace iex::win
