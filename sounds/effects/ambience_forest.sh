# The forest's ambience: leaves in a light wind and a far woodland bird (an 8 s loop).
noise b.wav 8 pinknoise 0.6 0.6
shape b2.wav b.wav bandpass 900 800 tremolo 0.3 50
tone t1.wav 0.18 1800-1500 sine 0.12
tone t2.wav 0.22 1500-1800 sine 0.15
at t1a.wav t1.wav 2.1
at t2a.wav t2.wav 2.4
at t1b.wav t1.wav 6.0
mixdown m.wav b2.wav t1a.wav t2a.wav t1b.wav
finish m.wav -18
