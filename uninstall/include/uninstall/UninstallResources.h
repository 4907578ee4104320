#pragma once
// Resource and control identifiers of the uninstaller (see res/pavauninstall.res).
#include "sys/Types.h"

inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_UNINSTALL = 102;
inline constexpr UINT IDS_ABOUTBOX = 101;
inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDI_QUESTION_BALLOON = 129;
inline constexpr UINT IDM_ABOUTBOX = 16;

inline constexpr int IDC_NAME = 1000;
inline constexpr int IDC_YES = 1001;
inline constexpr int IDC_NO = 1002;
inline constexpr int IDC_QUESTION_ICON = 1004;
inline constexpr int IDC_LABEL = 1005;
