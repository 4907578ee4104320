#pragma once

#pragma GCC visibility push(default)
// Every command answers "--help" as its first argument with its usage on standard output and
// exit code 0, before it needs a display, a registry or anything else.

// True, after printing `usage`, when the command line asks for it.
bool AnswerHelp(int argc, char** argv, const char* usage);

#pragma GCC visibility pop
