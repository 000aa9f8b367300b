#include "Output.h"
namespace assetgen { void AddSoundTasks(std::vector<Task>&) {} }
