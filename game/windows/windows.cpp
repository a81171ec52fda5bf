// The payoff window, the help viewer and the information windows.
