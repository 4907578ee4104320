#pragma once
// Dialog data exchange: DDX_ moves values between a dialog's controls and its member variables
// (saveAndValidate: controls to members); DDV_ validates; on property pages DDP_ also moves them
// between the members and the properties of the controls the page edits. A failed validation
// marks the exchange failed and every later DDX_/DDV_/DDP_ call of the same exchange does
// nothing.
#include <string>
#include "sys/Types.h"

#pragma GCC visibility push(default)

class CDialog;
class CWnd;
class COlePropertyPage;

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate);

    // The control `id` as the current one (it gets the focus when a validation fails).
    CWnd* PrepareCtrl(int id);
    void Fail();
    bool Failed() const { return m_failed; }
    int CurrentCtrl() const { return m_lastCtrl; }

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;

private:
    int m_lastCtrl = -1;
    bool m_failed = false;
};

// Check box `id` with a 32-bit boolean.
void DDX_Check(CDataExchange* dx, int id, BOOL& value);
// Edit box or static text `id` with a string.
void DDX_Text(CDataExchange* dx, int id, std::string& value);
// Filling: limits the last edit box to `count` characters. Saving: a longer value shows a
// message and fails the exchange.
void DDV_MaxChars(CDataExchange* dx, const std::string& value, int count);

// On a property page. Filling: reads the property `name` of the first object into `member`.
// Saving: notes that control `id` edits property `name`, so that DDP_PostProcessing applies
// `member` to every object when the control was changed since the page was filled.
void DDP_Check(CDataExchange* dx, int id, BOOL& member, const char* name);
void DDP_Text(CDataExchange* dx, int id, std::string& member, const char* name);
// Saving: puts the noted values to the objects' properties through their dispatch interfaces,
// each converted (VariantChangeType) to the type the property had when read. A value that does
// not convert shows "Invalid property value" and fails the exchange.
void DDP_PostProcessing(CDataExchange* dx);

#pragma GCC visibility pop
