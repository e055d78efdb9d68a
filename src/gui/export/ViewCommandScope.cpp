/*
 * Lends the program's messages and progress to a table while a command runs, then restores what
 * the table had.
 */
#include "gui/export/ViewCommandScope.h"

#include <QApplication>

#include "gui/base/GuiContext.h"
#include "gui/view/CMirelo01View.h"

using namespace mirelo;

ViewCommandScope::ViewCommandScope(CMirelo01View& view)
    : table_(view.table()),
      messages_(view.context().Messages()),
      savedMessages_(&view.table().Messages()),
      savedProgress_(view.table().ProgressSink()) {
    table_.SetMessages(&messages_);
    // Without a progress sink in the program, the table keeps its own.
    if (IProgressSink* p = view.context().ProgressSink()) table_.SetProgressSink(p);
    wait_.emplace();
}

ViewCommandScope::~ViewCommandScope() {
    wait_.reset();
    // The table points at messages_, a member of this scope, so it must let go before the scope is
    // destroyed.
    table_.SetMessages(savedMessages_);
    table_.SetProgressSink(savedProgress_);
}

MsgAnswer ViewCommandScope::ArrowForMessages::Message(std::string_view text, std::string_view caption,
                                                      MsgIcon icon, MsgButtons buttons,
                                                      MsgAnswer defaultButton) {
    // Override cursors stack, so restoring brings the wait cursor back.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    MsgAnswer a = inner_.Message(text, caption, icon, buttons, defaultButton);
    QApplication::restoreOverrideCursor();
    return a;
}
