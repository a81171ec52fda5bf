// SPDX-License-Identifier: GPL-3.0-or-later
#include "install/ddeclientconv.h"

namespace install {

// Passes calls on to a link that may be null. A null link or failed first open clears Named, which
// nothing sets again; CloseLink and NoteInstalledFile work without it.
void DdeClientConv::OpenAtLoad() {
  if (!Link || !Link->Open()) Named = false;
}

void DdeClientConv::OpenLink() {
  if (Named && Link && !Link->IsOpen()) Link->Open();
}

bool DdeClientConv::ExecuteMacro(const QString& command) {
  if (!Named || !Link || !Link->IsOpen()) return false;
  return Link->Execute(command);
}

void DdeClientConv::CloseLink() {
  if (Link && Link->IsOpen()) Link->Close();
}

void DdeClientConv::NoteInstalledFile(const QString& path) {
  if (Link) Link->NoteInstalledFile(path);
}

}  // namespace install
