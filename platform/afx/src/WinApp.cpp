#include "afx/WinApp.h"

#include "QtApplication.h"
#include "afx/AfxModule.h"
#include "qtstart/Application.h"

#include <QApplication>
#include <QWidget>

namespace {

CWinApp* g_app = nullptr;

}  // namespace

CWinApp::CWinApp() {
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) {
        g_app = nullptr;
    }
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

int CWinApp::Run() {
    AfxEnsureApplication();
    if (m_pMainWnd && m_pMainWnd->GetWidget()) {
        m_pMainWnd->GetWidget()->show();
        QApplication::exec();
    }
    return ExitInstance();
}

HICON CWinApp::LoadIcon(UINT id) const {
    return AfxLoadIcon(m_hInstance, static_cast<int>(id));
}

CWinApp* AfxGetApp() {
    return g_app;
}

int AfxWinMain(int argc, char** argv) {
    CWinApp* app = AfxGetApp();
    if (!app) {
        return 1;
    }
    if (!QApplication::instance()) {
        // Qt keeps the references: both must live as long as the application.
        static int s_argc = argc;
        new qtstart::Application(s_argc, argv);
    }
    return app->InitInstance() ? app->Run() : app->ExitInstance();
}
