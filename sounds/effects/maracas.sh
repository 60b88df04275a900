# The seahorse's maracas: four quick shakes of bright noise.
noise a.wav 0.08 whitenoise 0.005 0.06
silence g.wav 0.07
join t.wav a.wav g.wav a.wav g.wav a.wav g.wav a.wav
shape s.wav t.wav highpass 3500
finish s.wav -15
