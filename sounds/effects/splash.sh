# A splash of water: a noisy burst with a watery drop.
noise n.wav 0.35 whitenoise 0.005 0.3
shape n2.wav n.wav lowpass 3000
tone d.wav 0.12 900-1700 sine 0.08
at d2.wav d.wav 0.08
mixdown m.wav n2.wav d2.wav
finish m.wav -14
