#pragma once
// Joins the frame to the document classes: how files open, File New, and how the
// frame finds the document behind a window.
class CMainFrame;

void InstallDocumentHooks(CMainFrame& frame);
