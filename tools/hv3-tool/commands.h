#pragma once

// Each subcommand gets the arguments after its name; returns the exit code
// (0 success, 1 a damaged input found, 2 bad options or files).
int Run_Replay(int argc, char** argv);
int Run_Dump(int argc, char** argv);
int Run_Render(int argc, char** argv);
int Run_Audio(int argc, char** argv);
int Run_Export(int argc, char** argv);
int Run_Recover(int argc, char** argv);
int Run_Library(int argc, char** argv);
int Run_Notes(int argc, char** argv);
int Run_Report(int argc, char** argv);
