/*
 * Carries out the main window's small commands on the parts and services the window hands in.
 * FormCreate makes a folder for each book form under the working folder, and both menu commands
 * open the author's page through the optional OpenWebPage service.
 */
#include "app/WindowCommands.h"

#include "app/BookForms.h"
#include "platform/sys/Files.h"

namespace yl {

void FormCreate(TWindowServices& s) {
  for (const TBookForm& form : kBookForms) {
    const std::string folder = FormFolderPath(s.WorkingFolder, form);
    // An existing folder is left as it is.
    if (!platform::DirectoryExists(folder)) platform::CreateDir(folder);
  }
}

void N1Click(TWindowParts& w, TWindowServices& s) {
  s.Application->Dialogs().MessageBox(kAuthorContactLines, kAboutCaption, platform::TMessageIcon::miNone,
                                      platform::TMessageOwner::moNone);
  // With no OpenWebPage service, the box is all this command does.
  if (s.OpenWebPage) s.OpenWebPage(kAuthorWebPage);
}

void N2Click(TWindowParts& w, TWindowServices& s) {
  if (s.OpenWebPage) s.OpenWebPage(kAuthorWebPage);
  w.Form1->Close();
}

}  // namespace yl
