#pragma once
// The main toolbar in order; 0 stands for a separator. The buttons are the frame's
// actions of the command table, with the entries' pictures and prompts.
#include <vector>

const std::vector<int>& MainToolbarLayout();
