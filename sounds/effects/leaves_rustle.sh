# Leaves rustling: a loop of airy noise that swells and ebbs.
noise n.wav 2.0 pinknoise 0.05 0.05
shape s.wav n.wav highpass 1500 tremolo 3 60
finish s.wav -16
