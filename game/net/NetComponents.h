// The strength and cash components the authored windows carry, registered
// with the component registry under their class names ("StrengthDisplay",
// "CashAndStrengthDisplay", "FlyStengthIcon"). Safe to call more than once.
#pragma once

void RegisterNetComponents();
