#pragma once
// The game hands over text in the locale's 8-bit encoding; the speech server and the toolkit take
// UTF-8. A text that does not convert is passed on as it came.
#include <string>

std::string LocaleTextToUtf8(const std::string& text);
