#include "Output.h"
namespace assetgen { void AddPictureTasks(std::vector<Task>&) {} }
