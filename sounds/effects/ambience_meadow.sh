# The meadow's ambience: a soft breeze in the grass with a far bird now and then (an 8 s loop).
noise b.wav 8 pinknoise 0.6 0.6
shape b2.wav b.wav lowpass 1200 tremolo 0.25 40
tone t1.wav 0.12 2600-3000 sine 0.08
tone t2.wav 0.1 2900-2500 sine 0.07
at t1a.wav t1.wav 1.4
at t2a.wav t2.wav 1.6
at t1b.wav t1.wav 5.2
at t2b.wav t2.wav 5.35
mixdown m.wav b2.wav t1a.wav t2a.wav t1b.wav t2b.wav
finish m.wav -18
