// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's client of the Program Manager link, with the link's life as the installer needs it: opened
// while the window loads; when that first open fails, the link is left without a name, so every later
// open does nothing and every command is refused.

#include "install/programmanagerlink.h"

namespace install {

class DdeClientConv {
 public:
  explicit DdeClientConv(ProgramManagerLink* link) : Link(link) {}
  ~DdeClientConv() { CloseLink(); }
  DdeClientConv(const DdeClientConv&) = delete;
  DdeClientConv& operator=(const DdeClientConv&) = delete;

  // The open made while the window loads.
  void OpenAtLoad();
  // Any later open; its result is not used by the installer.
  void OpenLink();
  bool ExecuteMacro(const QString& command);
  void CloseLink();
  void NoteInstalledFile(const QString& path);

 private:
  ProgramManagerLink* Link;
  bool Named = true;
};

}  // namespace install
