#pragma once
// The main window's small commands: the folders made at start, "关于作者" and "退出程序".
#include <string>

#include "app/WindowParts.h"

namespace yl {

inline constexpr const char* kAboutCaption = "关于作者";
// The author's contact lines shown by "关于作者".
inline constexpr const char* kAuthorContactLines =
    "Yarrowleaf 开发组\n"
    "邮箱: yarrowleaf@example.org\n"
    "主页: http://yarrowleaf.example/";
// The page "关于作者" and "退出程序" open; a reserved name, so nothing outside is ever reached.
inline constexpr const char* kAuthorWebPage = "http://yarrowleaf.example/";

// Makes "Txt", "Chm" and "Epub" in the working folder where they are missing; a folder that cannot
// be made is not reported (a later download into it fails at the save).
void FormCreate(TWindowServices& s);
void N1Click(TWindowParts& w, TWindowServices& s);
void N2Click(TWindowParts& w, TWindowServices& s);

}  // namespace yl
