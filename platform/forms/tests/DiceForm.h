#pragma once
// A form with the game's use of a check list: every check change rewrites the rows (" Selected"
// on checked ones) and checks them again, with a flag against the check events of the rebuild
// itself.
#include "forms/CheckListBox.h"
#include "forms/Form.h"

#include <string>
#include <vector>

namespace forms::testing {

class DiceForm : public Form {
public:
    DiceForm() {
        dice = new CheckListBox(*this, "lstDice");
        dice->Move(100, 100, 2000, 1860);
        dice->SetAccessibleName("Dice");
        for (const char* face : {"1", "2", "3", "4", "5"}) {
            dice->AddItem(face);
        }
        dice->ItemCheck = [this](Integer item) {
            events.push_back(item.value());
            if (!reloading) {
                Reload();
            }
        };
    }

    void Reload() {
        reloading = true;
        const int current = dice->ListIndex();
        std::vector<bool> checked;
        for (int i = 0; i < dice->ListCount(); ++i) {
            checked.push_back(dice->Selected(i));
        }
        dice->Clear();
        for (int i = 0; i < static_cast<int>(checked.size()); ++i) {
            dice->AddItem(std::to_string(i + 1) + (checked[static_cast<std::size_t>(i)] ? " Selected" : ""));
        }
        for (int i = 0; i < static_cast<int>(checked.size()); ++i) {
            if (checked[static_cast<std::size_t>(i)]) {
                dice->SetSelected(i, true);
            }
        }
        dice->SetListIndex(current);
        reloading = false;
    }

    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < dice->ListCount(); ++i) {
            rows.push_back(dice->List(i));
        }
        return rows;
    }

    CheckListBox* dice;
    std::vector<int> events;
    bool reloading = false;
};

}  // namespace forms::testing
