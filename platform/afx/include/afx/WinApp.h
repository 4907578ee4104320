#pragma once
// The application object: one per program, constructed as a global. AfxWinMain creates the
// QApplication if none exists and runs InitInstance; a program whose InitInstance shows its
// main window modally returns FALSE from it and ends when it returns.
#include "afx/Icon.h"
#include "afx/Wnd.h"
#include "sys/Types.h"

#pragma GCC visibility push(default)

class CWinApp {
public:
    CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    // FALSE ends the program after it returns (ExitInstance's value is the exit code).
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Shows the main window and runs the event loop until it closes (making the QApplication
    // if there is none); returns ExitInstance().
    virtual int Run();

    // Kept for the design's sake: Qt's controls already have their platform look.
    BOOL Enable3dControls() { return TRUE; }
    // ICON resource `id` of the program.
    HICON LoadIcon(UINT id) const;

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
};

// The program's application object (null before one is constructed).
CWinApp* AfxGetApp();
// The program's entry: call from main().
int AfxWinMain(int argc, char** argv);

#pragma GCC visibility pop
