/*
 * Builds the cell and column menus from tables of ids and texts, and collects their commands
 * again. The command id stored as an action's data links the two: nothing is connected here, so
 * the caller has to act on the ids.
 */
#include "gui/view/ViewMenus.h"

#include <QAction>
#include <QMenu>

#include "engine/app/CommandIds.h"
#include "engine/sort/SortKind.h"

using namespace mirelo;

namespace {

struct Item {
    int id;  // 0: separator
    const char* text;
};

void Fill(QMenu* menu, std::initializer_list<Item> items) {
    for (const Item& it : items) {
        if (it.id == 0) {
            menu->addSeparator();
            continue;
        }
        // Qt shows the part after a tab in the shortcut column. It is text only and sets no
        // shortcut on the action.
        QAction* a = menu->addAction(QString::fromUtf8(it.text));
        a->setData(it.id);
    }
}

}  // namespace

namespace ViewMenus {

QMenu* BuildCellMenu(QWidget* parent) {
    auto* m = new QMenu(QStringLiteral("&Edit"), parent);
    Fill(m, {{ID_EDIT_FIELD_ON_SITE, "Edit Field - on site"},
             {ID_EDIT_FIELD_IN_LIST, "Edit Field - in list"},
             {ID_EDIT_FIELD_IN_WINDOW, "Edit Field - in window"},
             {0, nullptr},
             {ID_EDIT_RECORD, "Edit Record\tEnter"},
             {ID_DUPLICATE_RECORD, "Duplicate Record\tAlt+D"},
             {ID_DELETE_RECORD, "Delete Record(s)\tDel"},
             {ID_CLEAR_RECORD, "Clear Record(s)"},
             {0, nullptr},
             {ID_EDIT_COPY, "Copy Record(s)\tCtrl+C"},
             {ID_EDIT_PASTE, "Paste Record(s)\tCtrl+V"},
             {0, nullptr},
             {ID_COPY_AS_TEXT, "Copy Record(s) as Text\tAlt+C"},
             {ID_PASTE_FROM_TEXT, "Paste Record(s) from Text\tAlt+V"},
             {0, nullptr},
             {ID_COPY_COLUMN, "Copy Column"},
             {ID_PASTE_COLUMN, "Paste Column"},
             {0, nullptr},
             {ID_UNIFORM_FIELDS, "Uniform Fields"},
             {ID_EXECUTE_SCRIPT, "Execute VBScript"}});
    return m;
}

QMenu* BuildColumnMenu(QWidget* parent) {
    auto* m = new QMenu(QStringLiteral("&Column"), parent);
    // Fill appends, so the column menu is filled in two calls to place the sort sub-menu between
    // them.
    Fill(m, {{ID_SEARCH_IN_COLUMN, "Search..."}});
    QMenu* sort = m->addMenu(QStringLiteral("Sort"));
    // Relies on the sort kinds being consecutive numbers from kSortGeneric to kSortNone, both
    // included.
    for (int kind = kSortGeneric; kind <= kSortNone; ++kind) {
        QAction* a = sort->addAction(QString::fromUtf8(SortKindName(kind)));
        a->setData(SortKindCommand(kind));
    }
    Fill(m, {{0, nullptr},
             {ID_COLUMN_WIDTH_DATA, "Column width: Data"},
             {ID_COLUMN_WIDTH_NAME, "Column width: Name"},
             {0, nullptr},
             {ID_ADD_COLUMN, "Add Column"},
             {ID_RENAME_COLUMN, "Rename Column"},
             {ID_DUPLICATE_COLUMN, "Duplicate Column"},
             {ID_JOIN_COLUMNS, "Join Columns"},
             {ID_REMOVE_COLUMN, "Remove Column"}});
    return m;
}

QList<QAction*> CommandActions(QMenu* menu) {
    QList<QAction*> out;
    for (QAction* a : menu->actions()) {
        // The action that opens a sub-menu is no command itself; the sub-menu's commands take its
        // place, so the list keeps the menu's order.
        if (a->menu())
            out += CommandActions(a->menu());
        else if (!a->isSeparator() && a->data().isValid())
            out.push_back(a);
    }
    return out;
}

}  // namespace ViewMenus
