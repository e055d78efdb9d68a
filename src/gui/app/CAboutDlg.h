#pragma once
// The About box: name and version, our pictures, terms of use and the web address.
#include <QDialog>

class CHyperLink;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    CHyperLink* Link() const { return link_; }

private:
    CHyperLink* link_;
};
