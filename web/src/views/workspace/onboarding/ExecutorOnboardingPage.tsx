import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useAuth } from '../../../core/auth/AuthContext';
import { reportError } from '../../../core/errorReporting';
import { CommitmentStep } from './CommitmentStep';
import { DomainsStep } from './DomainsStep';
import { ExecutorTypeStep } from './ExecutorTypeStep';
import { StepIndicator } from './StepIndicator';
import { formFromProfile, problemUpTo, stepProblem, type ExecutorForm, type WizardStep } from './executorForm';
import { useStepFade } from './useStepFade';

const SAVE_FAILED = 'Failed to save your profile. Please try again.';

/** The three-step wizard in which a user sets up (or edits) their executor profile. */
export default function ExecutorOnboardingPage() {
  const { currentUser, updateCurrentUser } = useAuth();
  const navigate = useNavigate();
  const { step, visible, goTo } = useStepFade<WizardStep>(1);
  const [form, setForm] = useState<ExecutorForm>(() => formFromProfile(currentUser));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState('');

  // Refilled when the stored executor fields change, not on every unrelated profile update, so
  // edits in progress survive a refresh of, say, the last-active time.
  const profileKey = JSON.stringify(formFromProfile(currentUser));
  useEffect(() => {
    setForm(JSON.parse(profileKey) as ExecutorForm);
  }, [profileKey]);

  const edit = (fields: Partial<ExecutorForm>) => setForm((current) => ({ ...current, ...fields }));

  const handleSubmit = async () => {
    setSaving(true);
    setError('');
    try {
      await updateCurrentUser({
        executorType: form.executorType,
        domains: form.domains,
        commitment: form.commitment,
        availability: form.availability,
        portfolioUrl: form.portfolioUrl,
        hasCompletedExecutorOnboarding: true,
      });
      navigate('/');
    } catch (failure) {
      reportError(failure, { component: 'ExecutorOnboardingPage', function: 'handleSubmit' });
      setError(SAVE_FAILED);
      setSaving(false);
    }
  };

  // Clicks during the fade belong to the step that is leaving; ignore them.
  const handleNext = () => {
    if (saving || !visible) return;
    // Finishing checks the earlier steps too, in case the stored profile changed them meanwhile.
    const problem = step === 3 ? problemUpTo(3, form) : stepProblem(step, form);
    if (problem !== null) {
      setError(problem);
      return;
    }
    setError('');
    if (step === 3) void handleSubmit();
    else goTo((step + 1) as WizardStep);
  };

  const handleBack = () => {
    if (step === 1 || saving || !visible) return;
    goTo((step - 1) as WizardStep);
  };

  return (
    <div className="mx-auto max-w-2xl px-4 py-10">
      <header className="mb-8 text-center">
        <h1 className="text-3xl font-bold text-gray-900 dark:text-gray-100">Executor Profile Setup</h1>
        <p className="mt-2 text-gray-600 dark:text-gray-400">Let's set up your profile to find the perfect projects.</p>
      </header>
      <StepIndicator current={step} />
      <div className="rounded-2xl bg-white p-6 shadow-lg dark:bg-gray-800">
        <div
          data-testid="wizard-step"
          data-step={step}
          className={`transition-opacity duration-300 ${visible ? 'opacity-100' : 'opacity-0'}`}
        >
          {step === 1 && <ExecutorTypeStep value={form.executorType} onChange={(executorType) => edit({ executorType })} />}
          {step === 2 && <DomainsStep value={form.domains} onChange={(domains) => edit({ domains })} />}
          {step === 3 && <CommitmentStep value={form} onChange={edit} />}
        </div>
        <div className="mt-8 flex justify-between">
          <button
            type="button"
            onClick={handleBack}
            disabled={step === 1 || saving}
            className="rounded-lg px-4 py-2 text-sm font-medium text-gray-700 hover:bg-gray-100 disabled:opacity-40 dark:text-gray-300 dark:hover:bg-gray-700"
          >
            ← Back
          </button>
          <button
            type="button"
            onClick={handleNext}
            disabled={saving}
            className="rounded-lg bg-indigo-600 px-5 py-2 text-sm font-semibold text-white hover:bg-indigo-700 disabled:opacity-50"
          >
            {saving ? 'Saving...' : step === 3 ? 'Finish Setup' : 'Next →'}
          </button>
        </div>
      </div>
      {error !== '' && (
        <p role="alert" className="mt-4 text-center text-sm text-red-600 dark:text-red-400">
          {error}
        </p>
      )}
    </div>
  );
}
