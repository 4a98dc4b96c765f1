import { useEffect, useRef, useState } from 'react';
import { Navigate, useNavigate, useParams } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';
import { ENTER_DELAY_MS, ONBOARDING_STEPS, STEP_FADE_MS } from './onboardingPlan';
import { OnboardingStepBar } from './OnboardingStepBar';
import { FinalCheckStep, FirstObjectiveStep, MeetTheCrewStep, MissionBriefStep } from './OnboardingSteps';
import { useOnboardingData } from './useOnboardingData';

const LAST_STEP = ONBOARDING_STEPS.length - 1;

export default function NewMemberOnboardingPage() {
  const { ideaId } = useParams<{ ideaId: string }>();
  const { currentUser } = useAuth();
  const navigate = useNavigate();
  const data = useOnboardingData(ideaId, currentUser?.id);
  const [step, setStep] = useState(0);
  const [fading, setFading] = useState(false);
  const [ready, setReady] = useState(false);
  const [entering, setEntering] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => () => clearTimeout(timer.current), []);

  useEffect(() => {
    if (data.state === 'gone') navigate('/', { replace: true });
  }, [data.state, navigate]);

  if (ideaId === undefined || currentUser === null) return <Navigate to="/" replace />;
  if (data.state !== 'ready') {
    return <p className="py-24 text-center text-lg text-cyan-600 dark:text-cyan-400">Loading Onboarding Sequence...</p>;
  }

  const next = () => {
    setFading(true);
    timer.current = setTimeout(() => {
      setStep((current) => Math.min(current + 1, LAST_STEP));
      setFading(false);
    }, STEP_FADE_MS);
  };

  const enter = () => {
    setEntering(true);
    timer.current = setTimeout(() => navigate(`/idea/${ideaId}?onboarded=true`), ENTER_DELAY_MS);
  };

  const { idea, guide, crew, task } = data;
  const content = [
    <MissionBriefStep key="brief" idea={idea} guide={guide} />,
    <MeetTheCrewStep key="crew" crew={crew} guide={guide} icUserId={idea.icUserId} />,
    <FirstObjectiveStep key="task" task={task} />,
    <FinalCheckStep key="check" ready={ready} onReadyChange={setReady} />,
  ][step];

  return (
    <div className="mx-auto max-w-3xl px-4 py-10">
      <OnboardingStepBar current={step} />
      <section
        aria-live="polite"
        className={`mt-10 min-h-72 rounded-2xl bg-white p-8 shadow-xl ring-1 ring-black/5 transition-opacity duration-300 dark:bg-gray-800 dark:ring-white/10 ${fading ? 'opacity-0' : 'opacity-100'}`}
      >
        {content}
      </section>
      <div className="mt-8 flex justify-end">
        {step < LAST_STEP ? (
          <button
            type="button"
            onClick={next}
            disabled={fading}
            className="rounded-lg bg-cyan-600 px-6 py-2.5 font-semibold text-white shadow hover:bg-cyan-700 disabled:opacity-60"
          >
            Next →
          </button>
        ) : (
          <button
            type="button"
            onClick={enter}
            disabled={!ready || entering}
            className="rounded-lg bg-green-600 px-6 py-2.5 font-semibold text-white shadow hover:bg-green-700 disabled:cursor-not-allowed disabled:opacity-50"
          >
            {entering ? 'Entering...' : 'Enter the Workshop'}
          </button>
        )}
      </div>
    </div>
  );
}
