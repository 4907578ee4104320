#pragma once
// The start-up procedure.
class GameScreen;

namespace Module1 {

// Loads and shows the main window, settles the screen reader and begins the first game. When the
// main window cannot be loaded (the dice control is missing), says why in a message box and
// returns a non-zero exit code; otherwise 0, and the program runs on window events.
int Main(GameScreen& screen);

}  // namespace Module1
