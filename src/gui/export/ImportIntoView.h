#pragma once
// "Import...": appends the records of a file chosen in an open dialog to the
// view's table and selects the first of them.
class CMirelo01View;

void ImportIntoView(CMirelo01View& view);
