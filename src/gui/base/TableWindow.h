#pragma once
// What the frame needs of a document window: its table for the update pass and
// the status panes, and a way to hand it the commands that act on a document.
#include <QString>
#include <functional>

class QMdiSubWindow;
namespace mirelo {
class Table;
}

class ITableWindow {
public:
    virtual ~ITableWindow() = default;
    virtual mirelo::Table* TableOf() = 0;  // null while the window holds no table
    virtual bool HandleCommand(int id) = 0;
    // Whether the window acts on `id` at all; commands nobody handles stay disabled.
    virtual bool Handles(int id) const = 0;
    virtual bool FieldEditorOpen() const = 0;
    virtual QString PathName() const = 0;
    virtual QString Title() const = 0;
    virtual bool IsModified() const = 0;
    // After a font or preferences change: the table font again, row 0 selected and shown
    // (DocumentHooks::refresh does it for windows that leave this out).
    virtual void RefreshTable() {}
};

// How the frame opens and finds document windows; the document side fills it in.
struct DocumentHooks {
    // Opens a file as a new document; returns false when it could not be opened.
    std::function<bool(const QString& path)> open;
    // File > Open with Format (a file, then its format).
    std::function<void()> openWithFormat;
    // File New.
    std::function<void()> newDocument;
    // The document window behind an MDI child, or null.
    std::function<ITableWindow*(QMdiSubWindow*)> windowOf;
    // Optional: Save All and Close All with the documents' own questions, and the
    // refresh of one window after a font or preferences change.
    std::function<void()> saveAll;
    // Asks about every modified table first and closes them all only when none was
    // cancelled; false when one was.
    std::function<bool()> closeAll;
    std::function<void(QMdiSubWindow*)> refresh;
};
