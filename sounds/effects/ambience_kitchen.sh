# The kitchen's ambience: the hearth's low roar with a soft crackle now and then (an 8 s loop).
noise b.wav 8 brownnoise 0.6 0.6
shape b2.wav b.wav lowpass 600 tremolo 0.4 30
noise k.wav 0.02 whitenoise 0.002 0.015
shape k1.wav k.wav highpass 3000 vol 0.5
at k2.wav k1.wav 1.3
at k3.wav k1.wav 3.7
at k4.wav k1.wav 6.1
mixdown m.wav b2.wav k2.wav k3.wav k4.wav
finish m.wav -18
