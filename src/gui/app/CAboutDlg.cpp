/*
 * Builds the About box entirely in its constructor: two pictures, the name with its version and
 * the OK button on top, a group with the notice and the link below. The widgets are children of
 * the dialog or the group and go away with it.
 */
#include "gui/app/CAboutDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/base/Strings.h"
#include "gui/app/CHyperLink.h"

using namespace mirelo;

#ifndef MIRELO_VERSION
// Stands in only when the build defines no MIRELO_VERSION of its own.
#define MIRELO_VERSION "0.1.0"
#endif

namespace {
// The label belongs to `parent`, so the caller need not delete it.
QLabel* Picture(QWidget* parent, const char* resource) {
    auto* l = new QLabel(parent);
    l->setPixmap(QIcon(QString::fromLatin1(resource)).pixmap(32, 32));
    return l;
}
}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About"));
    // The translated text is a format string that takes the version as its argument.
    auto* name = new QLabel(QString::fromStdString(StrFormat(Str(S_ABOUT_VERSION), MIRELO_VERSION)), this);
    name->setObjectName(QStringLiteral("aboutName"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QGridLayout;
    top->addWidget(Picture(this, ":/icons/mirelo.svg"), 0, 0);
    top->addWidget(Picture(this, ":/icons/tile.svg"), 0, 1);
    top->addWidget(name, 1, 1);
    top->addWidget(ok, 0, 2, Qt::AlignTop);
    top->setColumnStretch(1, 1);

    auto* group = new QGroupBox(this);
    auto* notice = new QLabel(QString::fromUtf8(Str(S_ABOUT_NOTICE)), group);
    notice->setAlignment(Qt::AlignCenter);
    link_ = new CHyperLink(QString::fromUtf8(Str(S_ABOUT_ADDRESS)), group);
    auto* g = new QVBoxLayout(group);
    g->addWidget(notice);
    g->addWidget(link_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group);
}
