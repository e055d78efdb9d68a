#pragma once
// The two pop-ups of the table's context menu (menu 157): the cell menu "&Edit"
// and the column menu "&Column". Each action carries its command id as data.
#include <QList>

class QAction;
class QMenu;
class QWidget;

namespace ViewMenus {
QMenu* BuildCellMenu(QWidget* parent);
QMenu* BuildColumnMenu(QWidget* parent);
// Every command action of a menu, sub-menus included.
QList<QAction*> CommandActions(QMenu* menu);
}  // namespace ViewMenus
