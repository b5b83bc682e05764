#pragma once
// Registers the components of ads, consent, analytics and the reminder.
namespace Velkaro {
void RegisterServiceTypes();
}
