# Snow sliding off the fir's branches and landing: a soft, muffled hush.
noise n.wav 0.6 brownnoise 0.05 0.4
shape s.wav n.wav lowpass 1200
finish s.wav -14
