#include "Output.h"
namespace assetgen { void AddVideoTasks(std::vector<Task>&) {} }
