# A hedgehog's sniffing: three short, snuffly puffs of noise.
noise a.wav 0.07 whitenoise 0.01 0.05
noise b.wav 0.07 whitenoise 0.01 0.05
noise c.wav 0.1 whitenoise 0.01 0.07
at b2.wav b.wav 0.12
at c2.wav c.wav 0.24
mixdown m.wav a.wav b2.wav c2.wav
shape s.wav m.wav bandpass 2500 1.2q
finish s.wav -14
