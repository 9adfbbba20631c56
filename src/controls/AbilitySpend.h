#pragma once

namespace sumfall {

class PlayField;

// One use of any ability empties the stock of all three kinds, and the options are drawn again without an
// ability letter.
void SpendAllAbilities(PlayField* field);

}  // namespace sumfall
