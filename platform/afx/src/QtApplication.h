#pragma once
// The framework's dialogs need a QApplication; a host that has none (a tool, a test, a program
// built on CWinApp) gets one made here, kept for the process's life.
void AfxEnsureApplication();
