#pragma once
#include <string>
#include <vector>

// One section of the saga words popup: the found words of one length.
struct SagaWordsCollectedSectionEntry {
    std::vector<std::u16string> Words;
    std::vector<std::string> DisplayWords;  // parallel, display form
    std::string Header;
    int ColumnCount = 5;
};
