#pragma once
#include <stdexcept>

namespace pm {

// Thrown when the store cannot be used at all: a second game on the same data folder, a file from a
// newer build, a data folder where no fresh store can be made. The message names the file or folder
// and the way out.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace pm
