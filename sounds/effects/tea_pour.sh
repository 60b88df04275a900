# Tea pouring: a loop of gurgling water.
noise n.wav 1.5 brownnoise 0.05 0.05
shape s.wav n.wav bandpass 1200 0.8q tremolo 9 40
finish s.wav -16
